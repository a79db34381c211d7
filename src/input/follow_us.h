// FollowUs: our pages on the social services and our website, which the follow-us buttons open.
// The four links are settings of ours, kept in config/links.xml (LinksConfig).
#pragma once

#include <string>

class FollowUs {
public:
    enum class TypeOfFollow { Facebook = 0, Website = 1, Twitter = 2, GooglePlus = 3 };

    static std::string FACEBOOK_LINK();
    static std::string WEBSITE_LINK();
    static std::string TWITTER_LINK();
    static std::string GOOGLEP_LINK();

    // The link of that kind; empty for any value outside the four kinds.
    static std::string FollowUsToString(TypeOfFollow value);
};
