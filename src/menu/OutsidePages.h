#pragma once
// The three outside pages the menu opens, and the one way it opens them: through the platform's
// page opener, never through a shell, and only for http and https addresses.
#include <string_view>

namespace hr {

class World;

namespace menu {

// Settings of the release: the maker's privacy policy, the game's page on a photo-sharing social
// network ("b_inst" and the social-page bonus) and on a video-sharing site ("b_vk").
inline constexpr std::string_view kPrivacyPolicyPage = "https://herdrush.example/1/privacy_policy.html";
inline constexpr std::string_view kSocialPage = "https://photos.herdrush.example/herdrush";
inline constexpr std::string_view kVideoPage = "https://videos.herdrush.example/herdrush";

// Hands `address` to the platform's page opener. An address that is not http or https, or a
// platform without an opener, opens nothing (with one log line). Returns whether it was handed on.
bool openOutsidePage(World& world, std::string_view address);

}  // namespace menu
}  // namespace hr
