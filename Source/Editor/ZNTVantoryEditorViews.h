#pragma once
// Gives the plug-in the factory of its editor view (ZNTVantoryContentViewController).
// Called once at start-up, before any page asks for its editor.

void registerEditorViews();
