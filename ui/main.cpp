// The program entry: set up the application, create the windows in start-up
// order, show the main window and run the event loop until it closes.
#include "ui/AppSetup.h"
#include "ui/Forms.h"
#include "ui/UMisList.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    kmfm::ui::TFormSet forms;
    kmfm::ui::frmMisList->Show();
    return app.exec();
}
