// FollowUs: the four follow-us links by kind.
#include "src/input/follow_us.h"

#include "src/input/links_config.h"

std::string FollowUs::FACEBOOK_LINK() { return LinksConfig::Get("FACEBOOK_LINK"); }
std::string FollowUs::WEBSITE_LINK() { return LinksConfig::Get("WEBSITE_LINK"); }
std::string FollowUs::TWITTER_LINK() { return LinksConfig::Get("TWITTER_LINK"); }
std::string FollowUs::GOOGLEP_LINK() { return LinksConfig::Get("GOOGLEP_LINK"); }

std::string FollowUs::FollowUsToString(TypeOfFollow value) {
    switch (value) {
        case TypeOfFollow::Facebook: return FACEBOOK_LINK();
        case TypeOfFollow::Website: return WEBSITE_LINK();
        case TypeOfFollow::Twitter: return TWITTER_LINK();
        case TypeOfFollow::GooglePlus: return GOOGLEP_LINK();
    }
    return {};
}
