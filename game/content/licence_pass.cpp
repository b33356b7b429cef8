#include "game/content/licence_pass.h"

namespace {
constexpr const char* kBySa20 = "Creative Commons Attribution-ShareAlike 2.0 Generic";
constexpr const char* kBySa40 = "Creative Commons Attribution-ShareAlike 4.0 International";
constexpr const char* kBySa30 = "Creative Commons Attribution-ShareAlike 3.0 Unported";
constexpr const char* kBy20 = "Creative Commons Attribution 2.0 Generic";
constexpr const char* kBy30 = "Creative Commons Attribution 3.0 Unported";
constexpr const char* kBy40 = "Creative Commons Attribution 4.0 International";
constexpr const char* kBySa10 = "Creative Commons Attribution-ShareAlike 1.0 Generic";
// The Attribution 3.0 licence as ported to Australia.
constexpr const char* kBy30Au = "Creative Commons Attribution 3.0 Australia";

constexpr std::pair<const char*, const char*> kFixups[] = {
    {"50", kBySa30}, {"61", kBySa40}, {"27", kBy20},   {"26", kBySa20}, {"35", kBySa30},
    {"13", kBy20},   {"20", kBySa20}, {"24", kBySa20}, {"32", kBySa40}, {"40", kBySa40},
    {"39", kBySa20}, {"104", kBy40},  {"48", kBySa30}, {"41", kBySa30}, {"57", kBySa40},
    {"55", kBySa30}, {"42", kBySa20}, {"78", kBy30},   {"46", kBySa20}, {"19", kBySa10},
    {"47", kBySa20}, {"88", kBySa20}, {"49", kBySa20}, {"58", kBy20},   {"71", kBySa40},
    {"43", kBy30},   {"67", kBySa40}, {"82", kBySa20}, {"44", kBySa20}, {"70", kBySa40},
    {"94", kBySa20}, {"91", kBySa20}, {"60", kBy30Au}, {"37", kBySa20}, {"8", kBySa40},
    {"68", kBySa40}, {"69", kBySa20}, {"92", kBySa20}, {"98", kBySa30}, {"74", kBySa30},
    {"97", kBySa30}, {"99", kBySa40}, {"45", kBySa20}, {"30", kBySa30}, {"62", kBySa30},
    {"90", kBySa20}, {"52", kBy20},   {"12", kBySa20}, {"28", kBySa40}, {"95", kBySa20},
    {"51", kBySa20}, {"93", kBySa20},
};
static_assert(std::size(kFixups) == 52);
}  // namespace

std::span<const std::pair<const char*, const char*>> licence_pass::fixups() {
  return kFixups;
}
