// StoreInfo: one store entry of a catalogue app: the store's name as the catalogue gives it and
// the app's page there. Only the name "App Store" makes an APP_STORE entry; every other name is
// taken as a GOOGLE_PLAY one, since that is the store this game links to.
#pragma once

#include <string>

enum class StoreTypes { GOOGLE_PLAY = 0, APP_STORE = 1 };

class StoreInfo {
public:
    static constexpr const char* XML_NAME = "StoreInfo";
    static constexpr const char* APP_STORE_NAME = "App Store";

    StoreInfo() = default;
    StoreInfo(std::string name, std::string url);

    StoreTypes StoreType() const { return storeType; }
    const std::string& StoreName() const { return storeName; }
    void SetStoreName(std::string name) { storeName = std::move(name); }
    const std::string& StoreUrl() const { return storeUrl; }
    void SetStoreUrl(std::string url) { storeUrl = std::move(url); }

    // The stored form: what the serializer writes for a store (its type is not a settable property).
    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("StoreName", self.storeName);
        v.Field("StoreUrl", self.storeUrl);
    }
    bool operator==(const StoreInfo&) const = default;

private:
    StoreTypes storeType = StoreTypes::GOOGLE_PLAY;
    std::string storeName;
    std::string storeUrl;
};
