// Test entry of the logic tests: a core application, no widgets.
#include "MemoryForm.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    MemoryForm::setUnknownNameHandler([](const QString& name) {
        ADD_FAILURE() << "the main window has no control " << name.toStdString();
    });
    return RUN_ALL_TESTS();
}
