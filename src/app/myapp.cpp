#include "myapp.h"
#include "splashscreen.h"
#include "model/printing/kitchentickets.h"
#include "model/printing/receiptprinting.h"
#include "view/apipage/apipage.h"
#include "view/login/loginpage.h"
#include "view/outlet/outletpage.h"
#include "view/pos/pospage.h"

#include <QLocale>

MyApp::MyApp(bool deferStart, QObject *parent)
    : QObject(parent)
    , m_startReleased(!deferStart)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The receipt and the drawer follow every order placed or queued.
    ReceiptPrinting::instance();
    // And the kitchen's tickets.
    KitchenTickets::instance();
}

void MyApp::restart()
{
    // An order without an answer stays as it is, with the cart locked, for
    // whoever logs in next.
    m_stack.clearAndShow(new SplashScreen(*this));
}

Screen *MyApp::createNamed(const QString &name)
{
    if (name == u"/login")
        return new LoginPage(*this);
    if (name == u"/pos")
        return new POSPage(*this);
    if (name == u"/outlet")
        return new OutletPage(*this);
    if (name == u"/key")
        return new ApiPage(*this);
    return nullptr;
}

void MyApp::setFirstFrameShown()
{
    if (m_startReleased)
        return;
    // Set before the signal, so a start screen arriving later reads the flag instead of waiting
    // for a signal already sent.
    m_startReleased = true;
    emit startReleased();
}
