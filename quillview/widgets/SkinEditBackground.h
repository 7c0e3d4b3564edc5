// The three-slice background of the skinned edit controls: a 26-pixel-high picture drawn over
// the control's full height, from the disabled pictures while the control is disabled.
#pragma once

class QWidget;

class SkinEditBackground
{
public:
    // Paints the left cap (49), the stretched middle and the right cap (44) on `widget`.
    // Narrower than 93 pixels, the middle is left out and the caps overlap.
    static void paint(QWidget* widget);
};
