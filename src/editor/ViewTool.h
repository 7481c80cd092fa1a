#pragma once

#include <QPoint>

namespace orvex {

// A drawing tool's share of the pointer on the capture view, in picture
// pixels.  The view's rules decide whose events they are: press starts a
// drawing drag; move comes while the tool is live (during its drag, and
// for the eye dropper whenever the pointer moves over the picture);
// release ends the click or the drag.  A double click's second press is the
// view's, not the tool's.  The view routes to the current tool only.
class ViewTool {
public:
    virtual ~ViewTool() = default;
    virtual void press(QPoint) {}
    virtual void move(QPoint) {}
    virtual void release(QPoint) {}
};

// Select, Picture and Goodies: the view's rules and the picture placement
// take their pointer events, nothing is drawn by the tool itself.
class NoDrawingTool final : public ViewTool {};

} // namespace orvex
