#pragma once
// The host's notification names, user-info keys and drag types.

#include <QString>

inline const QString kRWExporterSiteExportDidStart = QStringLiteral("kRWExporterSiteExportDidStart");
inline const QString kRWExporterSiteExportDidEnd = QStringLiteral("kRWExporterSiteExportDidEnd");
inline const QString kRWExporterPageExportDidStart = QStringLiteral("kRWExporterPageExportDidStart");
inline const QString kRWExporterPageExportDidEnd = QStringLiteral("kRWExporterPageExportDidEnd");
inline const QString RWDocumentViewDidSwitchTabs = QStringLiteral("RWDocumentViewDidSwitchTabs");
inline const QString RWDocumentViewDidSwitchTabsUserInfoKeyMode =
    QStringLiteral("RWDocumentViewDidSwitchTabsUserInfoKeyMode");

// Posted by a document (as sender) when a page was marked changed; user info "page" (the page)
// and when the plug-in asked for its settings to be shown.
inline const QString RWDocumentPageDidChangeNotification =
    QStringLiteral("RWDocumentPageDidChangeNotification");
inline const QString RWPluginSettingsRequestNotification =
    QStringLiteral("RWPluginSettingsRequestNotification");

// Drag type of items dragged from the site list (MIME type of the drag data).
inline const QString RWDragFlavorPagesSourceList = QStringLiteral("RWDragFlavorPagesSourceList");
