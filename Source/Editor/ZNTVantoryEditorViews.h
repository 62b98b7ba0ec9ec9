#pragma once
// Gives the plug-in the factory of its editor view (ZNTVantoryContentViewController), and the
// panel generator the factory of its country picker buttons. Called once at start-up, before
// any page asks for its editor.

void registerEditorViews();
