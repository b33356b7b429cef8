#pragma once

// The engine's classes by name only, for headers that pass them by reference or pointer: include
// this instead of app.h or component.h, which bring most of the engine with them.
namespace engine {

class app;
class world;
class scene;
class game_object;
class component;
class class_registry;
class field_list;
class logger;
class settings;
class game_clock;
class random_source;
class routine_scheduler;
class routine;
class preference_store;
class web_client;
class web_request;
class fade_loader;
class platform_services;
class resources;
class input_state;
class texture;
class sprite;
class audio_clip;
class audio_source;
class binding;
class button;
class image;
class text_label;
class rich_text_label;
class input_field;
class toggle;
class dropdown;
class ui_builder;
class ui_layout;
class accessible;
class ui_focus;

}  // namespace engine
