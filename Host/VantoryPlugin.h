#pragma once
// Stand-in for the older version of the shop plug-in in the host process. It is reached only
// through its class, found by the name "VantoryPlugin": the class-level operations
// allProductsCSV and exportProductImages, each sent only when the class answers it. What it
// answers is set by whoever loads it (the host, or a test).

#include <QString>

#include <functional>
#include <optional>

class VantoryPlugin final {
public:
    static inline const QString ClassName = QStringLiteral("VantoryPlugin");
    static inline const QString AllProductsCSVSelector = QStringLiteral("allProductsCSV");
    static inline const QString ExportProductImagesSelector = QStringLiteral("exportProductImages");

    // What the loaded class does; an empty function is an operation the class does not answer.
    struct Behaviour {
        std::function<std::optional<QString>()> allProductsCSV;
        std::function<void()> exportProductImages;
    };

    // Loads the class into the process (registers the name) with this behaviour; unload makes
    // it answer nothing, as if it were not there.
    static void load(Behaviour behaviour);
    static void unload();

    // True when the class named `className` is loaded and answers `selector`.
    static bool classRespondsToSelector(const QString &className, const QString &selector);

    // The class-level operations; callers ask classRespondsToSelector first.
    static std::optional<QString> allProductsCSV();
    static void exportProductImages();

    VantoryPlugin() = delete;
};
