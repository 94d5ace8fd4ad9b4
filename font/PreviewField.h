#pragma once
// The preview field in device pixels: the picture the editor's preview shows and the one
// quorvel-cli preview draws by default, so both agree on whether a text is cut off. It is the
// template's 113 x 34 dialog units at the classic dialog base units of 6 x 13 pixels; the editor
// shows it pixel for pixel at any screen scale, centred in its control.
namespace quorvel {

constexpr int kPreviewFieldWidth = 170;
constexpr int kPreviewFieldHeight = 55;

}  // namespace quorvel
