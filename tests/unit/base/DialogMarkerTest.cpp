#include "widgets/FakeShellPort.h"

#include "base/DialogMarker.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvex;

// A dialog opened from another modal window gives that window its marker
// back, and every way out of a scope does, an exception included.
TEST(DialogMarkerScope, GivesBackTheMarkerItFoundHoweverTheScopeEnds)
{
    test::FakeMarkers<> port;
    {
        DialogMarkerScope depository(port, DialogMarker::DepositoryModal);
        {
            DialogMarkerScope save(port, DialogMarker::SaveDialog);
            EXPECT_EQ(port.openDialog(), DialogMarker::SaveDialog);
        }
        EXPECT_EQ(port.openDialog(), DialogMarker::DepositoryModal);
        try {
            DialogMarkerScope options(port, DialogMarker::FormatOptions);
            throw std::runtime_error("the dialog failed");
        } catch (const std::runtime_error &) {
        }
        EXPECT_EQ(port.openDialog(), DialogMarker::DepositoryModal);
    }
    EXPECT_EQ(port.markers, (QVector<DialogMarker>{DialogMarker::DepositoryModal, DialogMarker::SaveDialog,
                                                   DialogMarker::DepositoryModal, DialogMarker::FormatOptions,
                                                   DialogMarker::DepositoryModal, DialogMarker::None}));
}
