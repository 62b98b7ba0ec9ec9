/*
 * Start-up step that makes every plug-in set up afterwards create its own news feed client,
 * whichever plug-in asks.
 */
#include "ZNTVantoryServices.h"

#include "ZNTVantoryNotificationManager.h"

void registerServices()
{
    ZNTVantory::setNotificationManagerFactory([](ZNTVantory &) -> std::shared_ptr<ZNTVantoryFeedClient> {
        return ZNTVantoryNotificationManager::create();
    });
}
