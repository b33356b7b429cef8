/*
 * Mirrors the game's screen as page elements for screen readers and carries their events back.
 * publish turns the screen into JSON, drops it when it equals the last one sent, and otherwise has
 * sc_reader_show match it against the elements already there, which are kept by key so that focus
 * survives. In the other direction, listeners on the mirror's root read the control's id and entry
 * from an element and call the sc_web_ functions. install has to come first: a view published
 * before it is remembered as shown though no mirror took it.
 */
#include "engine/backends/web/page_reader.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/app/ui_reader.h"

namespace {

// clang-format off
// The mirror's elements live in the page's <main> (#screen), under #reader, invisible (opacity,
// never display:none, which would hide them from readers too) and letting every touch through to
// the canvas. #said is the live region.
EM_JS(void, sc_reader_install, (), {
  if (Module.scReader) return;
  const host = document.getElementById("screen") || document.body;
  const style = document.createElement("style");
  style.textContent =
    "#reader{position:fixed;left:0;top:0;width:100%;height:100%;opacity:0;pointer-events:none;" +
    "overflow:hidden;margin:0}" +
    "#reader>*{position:absolute;margin:0;padding:0;border:0;overflow:hidden;box-sizing:border-box;" +
    "background:transparent;color:#000;font:16px sans-serif;white-space:nowrap}" +
    "#said{position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;" +
    "clip-path:inset(50%);white-space:nowrap}";
  document.head.appendChild(style);
  const root = document.createElement("div");
  root.id = "reader";
  const live = document.createElement("div");
  live.id = "said";
  live.setAttribute("role", "status");
  live.setAttribute("aria-live", "polite");
  host.appendChild(root);
  host.appendChild(live);
  const R = Module.scReader = { root: root, live: live, els: new Map(), view: null, syncing: false };
  const key_of = el => el && el.dataset ? el.dataset.key : undefined;
  const target_of = e => {
    let el = e.target;
    while (el && el !== root && !key_of(el)) el = el.parentElement;
    return el && el !== root ? el : null;
  };
  // A press from the page: a reader's double tap, Enter or Space on a focused button.
  root.addEventListener("click", e => {
    const el = target_of(e);
    if (!el || el.tagName === "INPUT") return;
    e.preventDefault();
    _sc_web_press(Number(el.dataset.id), Number(el.dataset.entry));
  });
  // The page's focus moved by itself (a reader's cursor, a click): the game's follows.
  root.addEventListener("focusin", e => {
    const el = target_of(e);
    if (!el || R.syncing) return;
    _sc_web_focus(Number(el.dataset.id), Number(el.dataset.entry));
  });
  root.addEventListener("input", e => {
    const el = target_of(e);
    if (!el || el.tagName !== "INPUT") return;
    const text = el.value, size = lengthBytesUTF8(text) + 1, p = _malloc(size);
    stringToUTF8(text, p, size);
    _sc_web_field_text(Number(el.dataset.id), p);
    _free(p);
  });
  // A field left for nowhere (a phone's keyboard put away) stops taking typing.
  root.addEventListener("focusout", e => {
    const el = target_of(e);
    if (el && el.tagName === "INPUT" && !R.syncing && !e.relatedTarget) _sc_web_text_done();
  });
  window.addEventListener("resize", () => { if (R.view) Module.scReaderPlace(); });
  // Each element over its place on the canvas (`box`, the canvas's, when read before the mirror
  // changed: a box read after the changes would lay the page out once more). An element's style
  // is written only when its place changed.
  Module.scReaderPlace = (box) => {
    const view = R.view;
    box = box || Module.canvas.getBoundingClientRect();
    const k = view.w > 0 ? box.width / view.w : 1;
    R.els.forEach(el => {
      const r = el.scRect;
      if (!r) return;
      const left = (box.left + r[0] * k) + "px", top = (box.top + (view.h - r[3]) * k) + "px";
      const width = Math.max(1, (r[2] - r[0]) * k) + "px";
      const height = Math.max(1, (r[3] - r[1]) * k) + "px";
      const placed = left + " " + top + " " + width + " " + height;
      if (el.scPlaced === placed) return;
      el.scPlaced = placed;
      el.style.left = left;
      el.style.top = top;
      el.style.width = width;
      el.style.height = height;
    });
  };
});

// Brings the mirror in step with a view (the JSON of page_reader::to_json).
EM_JS(void, sc_reader_show, (const char* json), {
  const R = Module.scReader;
  if (!R) return;
  const box = Module.canvas.getBoundingClientRect();
  const view = R.view = JSON.parse(UTF8ToString(json));
  const root = R.root;
  document.documentElement.lang = view.lang || "en";
  if (view.modal) {
    root.setAttribute("role", "dialog");
    root.setAttribute("aria-modal", "true");
    root.setAttribute("aria-label", view.title || document.title);
  } else {
    // The root outlives each panel, so a closed panel's role and label have to be taken off again.
    root.removeAttribute("role");
    root.removeAttribute("aria-modal");
    root.removeAttribute("aria-label");
  }
  const tags = { heading: n => "h" + Math.min(6, Math.max(1, n.lv || 2)), text: () => "p",
                 picture: () => "div", button: () => "button", toggle: () => "button",
                 list: () => "button", entry: () => "div", field: () => "input" };
  const wanted = [], keep = new Set();
  const make = (key, tag) => {
    let el = R.els.get(key);
    if (!el || el.tagName.toLowerCase() !== tag) {
      // An element cannot change its tag, so a heading that goes from level 2 to level 3 is
      // replaced under the same key.
      if (el) el.remove();
      el = document.createElement(tag);
      el.dataset.key = key;
      if (tag === "button") el.type = "button";
      if (tag === "input") { el.type = "text"; el.autocomplete = "off";
                             el.setAttribute("autocapitalize", "off"); el.spellcheck = false; }
      R.els.set(key, el);
    }
    keep.add(key);
    return el;
  };
  const set = (el, name, value) => {
    if (value === null || value === undefined || value === false) {
      // False removes the attribute. A state that must be read out as "false", such as
      // aria-checked, is therefore passed as a string.
      if (el.hasAttribute(name)) el.removeAttribute(name);
    } else if (el.getAttribute(name) !== String(value)) {
      el.setAttribute(name, String(value));
    }
  };
  const text = (el, t) => { if (el.textContent !== t) el.textContent = t; };
  let focused = null, list = null;
  for (const n of view.nodes) {
    if (n.k === "entry") {
      // The entries of an open list, in a list box that follows the list's button.
      const box_key = "listbox:" + n.id;
      // Entries with the same id that follow one another share one box. Any other node ends the
      // run by clearing `list`, so a view has to give a list's entries together.
      if (!list || list.dataset.key !== box_key) {
        list = make(box_key, "div");
        set(list, "role", "listbox");
        set(list, "aria-label", n.list || "");
        wanted.push(list);
      }
      // Entry 2 of list 7 has the key "entry:7:2". Entries hang in the list box, not under the
      // root, so they are not put in `wanted`; having no scRect, they are passed over when
      // elements are placed.
      const el = make("entry:" + n.id + ":" + n.e, "div");
      el.dataset.id = n.id;
      el.dataset.entry = n.e;
      set(el, "role", "option");
      set(el, "tabindex", "-1");
      set(el, "aria-selected", n.p === 1 ? "true" : "false");
      text(el, n.n);
      if (el.parentElement !== list) list.appendChild(el);
      if (n.f) focused = el;
      continue;
    }
    list = null;
    const el = make(n.k + ":" + n.id, tags[n.k](n));
    el.dataset.id = n.id;
    // -1 stands for the control itself, as against an entry of its list.
    el.dataset.entry = -1;
    // Kept on the element so that a resize can place it again without a new view.
    el.scRect = n.r;
    set(el, "lang", n.l || null);
    if (n.k === "picture") {
      set(el, "role", "img");
      set(el, "aria-label", n.n);
    } else if (n.k === "field") {
      set(el, "aria-label", n.n);
      if (n.m > 0) set(el, "maxlength", n.m);
      // The field that holds the page's focus keeps its own text: writing the value under the
      // player's typing could move the caret.
      if (document.activeElement !== el && el.value !== n.v) el.value = n.v;
    } else if (n.k === "button" || n.k === "toggle" || n.k === "list") {
      // A list named "Size" with the value "Large" reads "Size: Large"; without a name it reads
      // the value alone, and without a value the name.
      text(el, n.k === "list" && n.v ? (n.n ? n.n + ": " : "") + n.v : n.n);
      // A toggle always carries a checked state. A plain button gets aria-pressed only when the
      // view sent `p`; without it the comparison with 0 is false and the attribute goes, so it is
      // not read as a two-state button.
      if (n.k === "toggle") {
        set(el, "role", "switch");
        set(el, "aria-checked", n.p === 1 ? "true" : "false");
      } else if (n.k === "list") {
        set(el, "aria-haspopup", "listbox");
        set(el, "aria-expanded", n.x ? "true" : "false");
      } else {
        set(el, "aria-pressed", n.p >= 0 ? (n.p === 1 ? "true" : "false") : null);
      }
      // A disabled button can take neither focus nor clicks. A dimmed one is only announced as
      // unavailable: it can still be focused, and a press on it still reaches the game.
      el.disabled = !!n.d;
      set(el, "aria-disabled", n.dm ? "true" : null);
    } else {
      text(el, n.n);
    }
    if (n.f) focused = el;
    wanted.push(el);
  }
  const gone = [];
  R.els.forEach((el, key) => { if (!keep.has(key)) gone.push(key); });
  for (const key of gone) {
    // Done before the order is compared below. With A and B in the root and only B wanted, an A
    // left in place would make B look out of order, and moving B would cost it the focus.
    R.els.get(key).remove();
    R.els.delete(key);
  }
  // Moved only where the order changed: an element taken out and put back loses the focus.
  for (let i = 0; i < wanted.length; ++i)
    if (root.children[i] !== wanted[i]) root.insertBefore(wanted[i], root.children[i] || null);
  // A panel's first text describes it: a reader says it with the panel's heading as it opens.
  const described = view.modal && wanted.find(el => el.tagName === "P");
  R.els.forEach(el => { if (el.id === "reader-text") el.removeAttribute("id"); });
  if (described) described.id = "reader-text";
  set(root, "aria-describedby", described ? "reader-text" : null);
  Module.scReaderPlace(box);
  if (focused && document.activeElement !== focused) {
    // focus() runs the focusin listener before it returns. The flag keeps that listener from
    // sending the game's own focus back to it as if the reader had moved it.
    R.syncing = true;
    focused.focus({ preventScroll: true });
    R.syncing = false;
  }
});

EM_JS(void, sc_reader_soon, (), {
  const R = Module.scReader;
  if (!R || R.due) return;
  R.due = true;
  setTimeout(() => {
    R.due = false;
    _sc_web_reader_due();
  }, 0);
});

EM_JS(void, sc_reader_say, (const char* text), {
  const R = Module.scReader;
  if (!R) return;
  const line = document.createElement("p");
  line.textContent = UTF8ToString(text);
  R.live.appendChild(line);
  while (R.live.childNodes.length > 6) R.live.removeChild(R.live.firstChild);
});
// clang-format on

const char* kind_name(engine::reader_node::role r) {
  using role = engine::reader_node::role;
  // Apart from "entry", which is handled earlier, each name must be a key of `tags` in
  // sc_reader_show, which calls what it finds there; a role added here needs its tag there too.
  switch (r) {
    case role::heading:
      return "heading";
    case role::text:
      return "text";
    case role::picture:
      return "picture";
    case role::button:
      return "button";
    case role::toggle:
      return "toggle";
    case role::list:
      return "list";
    case role::entry:
      return "entry";
    case role::field:
      return "field";
  }
  return "text";
}

// The JSON last handed to the page, which publish compares with the new one.
std::string g_shown;

}  // namespace

namespace engine {

void page_reader::install() {
  sc_reader_install();
}

// Fields at their default are mostly left out, and the page takes a missing one as false or unset.
std::string page_reader::to_json(const reader_view& v) {
  nlohmann::json nodes = nlohmann::json::array();
  std::string list_name;
  for (const auto& n : v.nodes) {
    nlohmann::json j = {
        {"k", kind_name(n.kind)}, {"id", n.id}, {"e", n.entry}, {"n", n.name}, {"f", n.focused}};
    // Entries carry no list name of their own: each takes that of the last list before it, so a
    // list has to precede its entries.
    if (n.kind == reader_node::role::list) list_name = n.name;
    if (n.kind == reader_node::role::entry) j["list"] = list_name;
    // A field's value is sent even when empty. The page assigns it to the input, where a missing
    // value would appear as the word "undefined".
    if (!n.value.empty() || n.kind == reader_node::role::field) j["v"] = n.value;
    if (!n.lang.empty()) j["l"] = n.lang;
    // Without a level the page makes an h2; levels above 6 become h6.
    if (n.level) j["lv"] = n.level;
    if (n.pressed >= 0) j["p"] = n.pressed;
    if (n.disabled) j["d"] = true;
    if (n.dimmed) j["dm"] = true;
    if (n.expanded) j["x"] = true;
    if (n.typing) j["t"] = true;
    if (n.max_length > 0) j["m"] = n.max_length;
    // Heights count upward from the bottom, and the page turns them over. On a canvas at the
    // page's corner, 390 pixels wide for a view 780 by 1000, the scale is 0.5, so the rect 100,
    // 200, 300, 260 lands at left 50, top (1000 - 260) * 0.5 = 370, 100 wide and 30 high.
    j["r"] = {n.rect.x0, n.rect.y0, n.rect.x1, n.rect.y1};
    nodes.push_back(std::move(j));
  }
  // dump throws on text that is not valid UTF-8, so names, values and the title have to be.
  return nlohmann::json{{"lang", v.lang}, {"modal", v.modal}, {"title", v.title},
                        {"w", v.root_w},  {"h", v.root_h},    {"nodes", std::move(nodes)}}
      .dump();
}

void page_reader::publish(app& a) {
  std::string json = to_json(ui_reader::read(a));
  // The whole screen is read each time; this comparison is what spares the page the work of
  // matching elements.
  if (json == g_shown) return;
  g_shown = std::move(json);
  sc_reader_show(g_shown.c_str());
}

void page_reader::publish_soon() {
  sc_reader_soon();
}

void page_reader::say(const std::string& text) {
  sc_reader_say(text.c_str());
}

}  // namespace engine
