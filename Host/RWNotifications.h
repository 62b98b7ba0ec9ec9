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
// The modes of the document view's tabs, under RWDocumentViewDidSwitchTabsUserInfoKeyMode.
inline const QString RWDocumentViewModeEdit = QStringLiteral("edit");
inline const QString RWDocumentViewModePreview = QStringLiteral("preview");

// Posted by a document (as sender) when a page was marked changed; user info "page" (the page)
// and when the plug-in asked for its settings to be shown.
inline const QString RWDocumentPageDidChangeNotification =
    QStringLiteral("RWDocumentPageDidChangeNotification");
inline const QString RWPluginSettingsRequestNotification =
    QStringLiteral("RWPluginSettingsRequestNotification");
// Posted by a document (as sender) when its page inspector is to be hidden.
inline const QString RWDocumentHidePageInspectorNotification =
    QStringLiteral("RWDocumentHidePageInspectorNotification");

// Drag type of items dragged from the site list (MIME type of the drag data).
inline const QString RWDragFlavorPagesSourceList = QStringLiteral("RWDragFlavorPagesSourceList");
