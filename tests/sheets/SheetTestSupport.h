#pragma once
// Shared pieces of the sheet tests: the log's styled runs, localized texts and a scripted
// sheet presenter installed for one test.

#include "LogRuns.h"

#include "Platform/Bundle.h"
#include "Platform/Widgets/Sheet.h"
#include "Source/ZNTVantory.h"

namespace SheetTestSupport {

using LogRuns::merged;
using LogRuns::runs;
using LogRuns::StyledRun;

inline QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}

// Installs a scripted presenter as the default for the life of the object.
struct ScriptedPresenterScope {
    ScriptedSheetPresenter presenter;
    ScriptedPresenterScope() { SheetPresenter::setDefaultPresenter(&presenter); }
    ~ScriptedPresenterScope() { SheetPresenter::setDefaultPresenter(nullptr); }
    ScriptedPresenterScope(const ScriptedPresenterScope &) = delete;
    ScriptedPresenterScope &operator=(const ScriptedPresenterScope &) = delete;
};

} // namespace SheetTestSupport
