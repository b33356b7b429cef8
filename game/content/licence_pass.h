#pragma once

#include <span>
#include <string>
#include <utility>

// The pictures' licences: every bank entry starts as public domain, then these fix-ups (picture
// number, licence name), applied in this order, name the pictures under another licence.
class licence_pass {
 public:
  static constexpr const char* public_domain = "This file is licensed under the Public Domain";
  static std::span<const std::pair<const char*, const char*>> fixups();
};
