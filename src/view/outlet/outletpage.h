// The outlet screen: the company's outlets as cards; tapping one stores it
// as the device's outlet and opens the login screen on top. Every build of
// the page (its opening, the refresh button, a change of window size) loads
// the list again; only the latest load is shown.
#pragma once
#include "outletlistmodel.h"
#include "app/screen.h"

#include <QCoro/QCoroTask>
#include <QSizeF>
#include <QTimer>

class OutletPage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created in C++")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(OutletListModel *outlets READ outlets CONSTANT)

public:
    enum class State { Loading, Failed, Empty, Loaded };
    Q_ENUM(State)

    explicit OutletPage(MyApp &app);
    [[nodiscard]] QUrl view() const override { return qml(QStringLiteral("view/outlet/OutletPageView.qml")); }
    void start() override;

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] OutletListModel *outlets() { return &m_outlets; }

    // Grid columns for the space the page has: 2, or 4 when wider than 700
    // units in landscape (wider than high).
    Q_INVOKABLE static int columnCount(qreal width, qreal height);

    // The refresh button.
    Q_INVOKABLE void refresh();
    // The view reports its size; a change loads the list again (a burst of
    // changes, as while a window is dragged larger, gives one load).
    Q_INVOKABLE void resized(qreal width, qreal height);
    // A tapped card.
    Q_INVOKABLE void choose(int row);

    QCoro::Task<> load();
    QCoro::Task<> doChoose(QString outletId);

signals:
    void stateChanged();

private:
    void setState(State state);

    OutletListModel m_outlets;
    State m_state = State::Loading;
    int m_generation = 0;
    QSizeF m_size;
    QTimer m_resizeTimer;
};
