// Texture images: decoded once per full path into the textures list, which
// the rasterizer samples directly.
#pragma once

#include <string>

#include "core/editor_state.h"
#include "core/texture.h"

// Decodes a PNG, JPEG or BMP file into `texture` as 0x00RRGGBB texels: a
// pixel with alpha 0 becomes FFFFFF, any other keeps its colour and loses its
// alpha (no blending). Sets the texture's source path to `path`. False, with
// `texture` unchanged, when the file cannot be decoded.
bool decodeImageFile(const std::string& path, Texture& texture);

// The index in state.textures of the image at `path`: an entry whose full
// source path equals the path's full path is reused without decoding again;
// otherwise the file is decoded and appended. -1 with the status
// "Texture image se nepodarilo nacist." when it cannot be decoded.
int loadTexture(EditorState& state, const std::string& path);
