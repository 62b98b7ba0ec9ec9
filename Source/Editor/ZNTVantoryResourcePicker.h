#pragma once
// The resource picker: a sheet with a check-box tree of the site's resources that, when it
// closes, makes the selected product's site-resource entries match the ticked resources.
// The content view's showResourcePicker: and hideResourcePicker: call it.

#include "Source/Outline/ZNTVantoryResourceOutlineHandler.h"

#include <QPointer>

#include <memory>

class QTreeView;
class Sheet;
class ZNTVantory;
class ZNTVantoryPickerContext;

class ZNTVantoryResourcePicker final : public std::enable_shared_from_this<ZNTVantoryResourcePicker> {
    struct Private {
        explicit Private() = default;
    };

public:
    // The context is referred to without being kept alive; an open sheet keeps it until its
    // completion has run.
    static std::shared_ptr<ZNTVantoryResourcePicker>
    create(const std::shared_ptr<ZNTVantory> &plugin, const std::weak_ptr<ZNTVantoryPickerContext> &context);
    ZNTVantoryResourcePicker(Private, const std::shared_ptr<ZNTVantory> &plugin,
                             const std::weak_ptr<ZNTVantoryPickerContext> &context);

    // The content view's outline picker sheet, shared with the country picker buttons.
    void setOutlets(Sheet *outlinePickerWindow, QTreeView *outlinePickerOutlineView);

    // showResourcePicker: alerts "NoResourcesTitle" / "NoResourcesMessage" for a site
    // without resources, else fills the tree and begins the sheet on the main window.
    void showResourcePicker();
    // hideResourcePicker: ends the sheet with 1.
    void hideResourcePicker();

    // The handler of the last opened picker.
    std::shared_ptr<ZNTVantoryResourceOutlineHandler> resourcePickerHandler() const { return m_handler; }

    // The closing step: site-resource entries not among `selected` go, typed addresses stay,
    // and each selected record missing from the list is appended as a copy.
    static void applySelectedResources(const ArrayPtr &selected, ZNTVantoryPickerContext &context);

private:
    std::shared_ptr<ZNTVantory> m_plugin;
    std::weak_ptr<ZNTVantoryPickerContext> m_context;
    QPointer<Sheet> m_window;
    QPointer<QTreeView> m_outlineView;
    std::shared_ptr<ZNTVantoryResourceOutlineHandler> m_handler;
};
