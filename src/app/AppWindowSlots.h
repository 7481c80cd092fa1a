#pragma once

#include "app/FormHelp.h"
#include "app/MainForm.h"
#include "depository/DepositForm.h"
#include "editor/EditorForm.h"
#include "editor/ZoomForm.h"
#include "effects/RotateForm.h"
#include "hunter/HunterForm.h"
#include "options/OptionForm.h"
#include "print/FormPreview.h"

#include <memory>

namespace orvex {

// Where the program's later windows live once they are built.  The entry
// owns the slots, so the windows go before the main window does; the
// handles `windows()` gives share them, and whoever asks first builds.
struct AppWindowSlots {
    std::unique_ptr<TRotateForm> rotate;
    std::unique_ptr<TFormHelp> help;
    std::unique_ptr<TDepositForm> deposit;
    std::unique_ptr<THunterForm> hunter;
    std::unique_ptr<TOptionForm> options;
    std::unique_ptr<TFormPreview> preview;
    std::unique_ptr<TZoomForm> zoom;
    std::unique_ptr<TEditorForm> editor;

    AppWindows windows()
    {
        AppWindows w;
        w.RotateForm = LazyWindow<TRotateForm>(rotate);
        w.FormHelp = LazyWindow<TFormHelp>(help);
        w.DepositForm = LazyWindow<TDepositForm>(deposit);
        w.HunterForm = LazyWindow<THunterForm>(hunter);
        w.OptionForm = LazyWindow<TOptionForm>(options);
        w.FormPreview = LazyWindow<TFormPreview>(preview);
        w.ZoomForm = LazyWindow<TZoomForm>(zoom);
        w.EditorForm = LazyWindow<TEditorForm>(editor);
        return w;
    }
};

} // namespace orvex
