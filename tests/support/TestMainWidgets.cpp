// Test entry of the widget and end-to-end tests: one QApplication, always headless.
#include "MemoryForm.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    MemoryForm::setUnknownNameHandler([](const QString& name) {
        ADD_FAILURE() << "the main window has no control " << name.toStdString();
    });
    return RUN_ALL_TESTS();
}
