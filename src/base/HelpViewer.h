#pragma once

#include <QString>

namespace orvex {

// Shows the HTML help in the desktop's browser.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // False when no viewer could be started.  Only the last viewer is remembered.
    virtual bool show(const QString &helpFile) = 0;
    // Ends the last viewer when it still runs.
    virtual void closeLast() = 0;
};

} // namespace orvex
