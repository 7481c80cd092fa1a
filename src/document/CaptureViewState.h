#pragma once

#include "document/Selection.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace orvex {

// The selection frame Shape1.
struct SelectionFrame {
    FrameRect bounds; // in main-window coordinates
    FrameShape shape = FrameShape::Rectangle;
    bool visible = false;
    QString hint;
};

// Where the capture view stands: its geometry, the Selection with its frame,
// and the drags in progress.  It is part of the capture session; the view's
// pointer rules change it.
struct CaptureViewState {
    bool windowView = false; // window view (active-window capture) rather than desktop view
    FrameRect screenPaint;   // ScreenPaint's bounds in the main window
    QSize windowSize;        // the main window's client size
    int borderWidth = 0;     // the main window's border width (borderless: 0)

    Selection selection;
    SelectionFrame Shape1;

    QPoint PressPoint;
    QPoint LastPointer;
    QPoint FigureStart;
    QPoint FigureEnd;
    QPoint PenPosition; // CaptureImage's pen position

    bool RubberBandDrag = false;
    bool DrawingDrag = false;
    bool ControlDrag = false;
    QPoint GrabOffset;

    bool ErasePending = true;
    bool PolygonBuilding = false;
    bool HasVertices = false;

    bool StampPick = false;
    FrameShape StampPickSavedShape = FrameShape::Rectangle;

    int LastPick = -1; // window view: index of the last picked entry
};

} // namespace orvex
