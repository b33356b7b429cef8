/*
 * The FreeType modules of the browser build (tools/web/build-deps.sh puts this file in place of
 * FreeType's own list): TrueType fonts (the game draws the DejaVu faces), the light hinting the
 * renderer asks for, and anti-aliased drawing. Every other driver (CFF, Type 1, bitmap formats)
 * is left out of the wasm.
 */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
