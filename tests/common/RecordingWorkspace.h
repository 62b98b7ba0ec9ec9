#pragma once
// A workspace that records the addresses it is asked to open and answers a handler for one
// scheme; tests install it with Workspace::setShared.

#include "Platform/Workspace.h"

#include <QList>
#include <QUrl>

class RecordingWorkspace final : public Workspace {
public:
    bool openURL(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    QString applicationForURL(const QUrl &url) const override
    {
        return !handledScheme.isEmpty() && url.scheme() == handledScheme ? QStringLiteral("handler.desktop")
                                                                         : QString();
    }
    QList<QUrl> opened;
    QString handledScheme;
};
