// The program entry: set up the application, create the windows in start-up
// order, show the main window and run the event loop until it closes.
#include "ui/AppSetup.h"
#include "ui/Forms.h"
#include "ui/UMisList.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (!kmfm::ui::DisplayAvailable()) {
        std::fputs(kmfm::ui::NoDisplayMessage(argc > 0 ? argv[0] : "kmfm").c_str(), stderr);
        return 1;
    }
    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    kmfm::ui::TFormSet forms;
    // Closing the main window ends the program, whatever dialogs are open.
    QObject::connect(kmfm::ui::frmMisList, &kmfm::ui::TfrmMisList::Closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    kmfm::ui::frmMisList->Show();
    return app.exec();
}
