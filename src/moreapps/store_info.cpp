// StoreInfo: the store type follows the name.
#include "src/moreapps/store_info.h"

StoreInfo::StoreInfo(std::string name, std::string url)
    : storeType(name == APP_STORE_NAME ? StoreTypes::APP_STORE : StoreTypes::GOOGLE_PLAY),
      storeName(std::move(name)),
      storeUrl(std::move(url)) {}
