#pragma once
// The look of the program, independent of the desktop's theme: the built-in
// "Windows" style (etched group boxes broken by the caption, sunken static
// edges, plain push buttons) with that style's own palette.

namespace lotrix {

// Sets the style and its standard palette on the application. Needs the
// QApplication object; call it before the first widget is built.
void installDesignStyle();

}  // namespace lotrix
