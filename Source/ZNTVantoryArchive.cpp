// The plug-in's page archive.

#include "ZNTVantory.h"

void ZNTVantory::encodeWithCoder(KeyedArchiver &coder) const
{
    RWAbstractPlugin::encodeWithCoder(coder);
}

std::shared_ptr<ZNTVantory> ZNTVantory::initWithCoder(KeyedUnarchiver &coder)
{
    Q_UNUSED(coder);
    auto plugin = std::make_shared<ZNTVantory>(Private{});
    plugin->m_openingSaving = true;
    plugin->m_isValidInstance = true;
    plugin->finishSetup();
    return plugin;
}
