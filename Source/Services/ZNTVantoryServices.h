#pragma once
// Registers the online services with the plug-in: every plug-in object gets a news feed
// client (ZNTVantoryNotificationManager). Called once at start-up, before any page is made.

void registerServices();
