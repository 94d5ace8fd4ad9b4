#pragma once
// What assistive technology (a screen reader over AT-SPI) is given of the editor's window: the
// controls that are shown and not those that are hidden (the developer controls outside the
// developer mode, the template's hidden statics and default button, bars and panels while they
// are closed), the status line and the find bar as such, and the device preview as a picture
// whose description is its text as the device shows it.
namespace quorvel {

// Once per process, before the window's first control is made: the toolkit keeps the
// interface it made for a control.
void installAccessibleWindow();

}  // namespace quorvel
