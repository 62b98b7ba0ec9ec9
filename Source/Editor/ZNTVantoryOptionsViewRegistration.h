#pragma once
// Gives the plug-in the factory of its options view (ZNTVantoryOptionsViewController).
// Called once at start-up, before any page asks for the view.

void registerOptionsView();
