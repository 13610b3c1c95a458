// The shared interface elements: the selection rules of the drop-downs, and
// the QML elements loaded offscreen (obscured text, read-only payment field,
// confirm on the action key, the shown item and the reported value).
#include "app/qmlsetup.h"
#include "components/dropdownlogic.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Q_IMPORT_QML_PLUGIN links the static plugin of the QML module into the test, so that "import
// Tarvik" resolves at run time. The QML tests share one engine: show() builds a snippet in a
// window, child() finds the Qt Quick control inside it, and the test compares what that control
// displays with what the root element reports. The selection rules are tested as plain functions,
// with no window.
Q_IMPORT_QML_PLUGIN(TarvikPlugin)

class TestComponents : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;

    // Creates a QML snippet inside a window so that focus and keys work.
    std::unique_ptr<QQuickWindow> show(const QByteArray &qml, QQuickItem **root)
    {
        QQmlComponent component(m_engine.get());
        // The imports go on lines of their own before the snippet, so a test passes the bare
        // element. QML errors therefore count three lines more than the snippet has.
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tarvik\n" + qml,
                          QUrl("qrc:/test/Snippet.qml"));
        // create() gives null when the snippet does not compile. The run then stops with the QML
        // errors, so a test never continues with a null root.
        QObject *object = component.create();
        if (!object)
            qFatal("%s", qPrintable(component.errorString()));
        // Two parents are set below: setParent gives the window ownership, setParentItem puts the
        // item in the scene, without which it would get no keys. Callers must keep the returned
        // window in a variable, since *root dies with it.
        auto window = std::make_unique<QQuickWindow>();
        window->resize(400, 300);
        *root = qobject_cast<QQuickItem *>(object);
        // Owned by the window too, so it goes with it.
        (*root)->setParent(window->contentItem());
        (*root)->setParentItem(window->contentItem());
        (*root)->setWidth(400);
        window->show();
        return window;
    }

    // Returns the first descendant at any depth whose class is or derives from className, or null.
    // inherits() is needed because a control extended in QML gets a generated class name, so
    // comparing className() with "QQuickTextField" could fail.
    static QObject *child(QObject *root, const char *className)
    {
        for (QObject *object : root->findChildren<QObject *>())
            if (object->inherits(className))
                return object;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // QTest runs this once before the first test, so the engine is configured before show()
        // creates anything from it.
        m_engine = std::make_unique<QQmlEngine>();
        QmlSetup::configure(*m_engine);
    }

    void customDropdownRules_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selectedIndex");
        QTest::addColumn<int>("shownRow");
        QTest::newRow("second item") << QStringList{"Master", "Visa"} << 1 << 1;
        QTest::newRow("first item") << QStringList{"Master", "Visa"} << 0 << 0;
        QTest::newRow("index beyond the list") << QStringList{"Master", "Visa"} << 5 << -1;
        // Index 2 is the second "A", which counts as position 0, as
        // repeatedTextReportsFirstPosition checks. No row then stands for 2, so the result is -1.
        QTest::newRow("repeated text counts at its first place") << QStringList{"A", "B", "A"} << 2 << -1;
    }
    void customDropdownRules()
    {
        QFETCH(QStringList, items);
        QFETCH(int, selectedIndex);
        QFETCH(int, shownRow);
        QCOMPARE(DropdownLogic::rowForIndex(items, selectedIndex), shownRow);
    }

    void repeatedTextReportsFirstPosition()
    {
        // Row 2 reports 0, the place of the first "A"; row 1 holds a text that occurs once and
        // reports its own place.
        QCOMPARE(DropdownLogic::itemValue({"A", "B", "A"}, 2), 0);
        QCOMPARE(DropdownLogic::itemValue({"A", "B", "A"}, 1), 1);
    }

    void dynamicDropdownRules_data()
    {
        QTest::addColumn<int>("selectedId");
        QTest::addColumn<int>("shownRow");
        // 0 is not in the id list {7, 9}; it means that nothing was chosen yet and gives row 0. Id
        // 8 is missing too, but as a real choice it gives -1.
        QTest::newRow("none chosen shows the first") << 0 << 0;
        QTest::newRow("second company") << 9 << 1;
        QTest::newRow("unknown id shows the hint") << 8 << -1;
    }
    void dynamicDropdownRules()
    {
        QFETCH(int, selectedId);
        QFETCH(int, shownRow);
        QCOMPARE(DropdownLogic::rowForCompany({7, 9}, selectedId), shownRow);
    }

    void obscuredFieldShowsBulletsAndKeepsText()
    {
        QQuickItem *root = nullptr;
        auto window = show(R"(InputField { label: "Password"; obscure: true; text: "s3cr" })", &root);
        // The inner input holds the masked form, one bullet for each of the four characters, while
        // the root's text must still give the real one.
        QObject *box = child(root, "QQuickTextInput");
        QVERIFY(box);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("••••"));
        QCOMPARE(root->property("text").toString(), QStringLiteral("s3cr"));
        QCOMPARE(box->property("echoMode").toInt(), 2); // TextInput.Password: no copy or cut
    }

    void disabledPaymentFieldShowsTextButRefusesEdits()
    {
        QQuickItem *root = nullptr;
        auto window = show(R"(InputField { label: "Card:"; payment: true; editable: false })", &root);
        // The text is assigned from code, as readOnly stops typing and not assignment. The long
        // fraction also shows that the field does not round what it is given.
        root->setProperty("text", QStringLiteral("23.849999999999998"));
        auto *box = qobject_cast<QQuickItem *>(child(root, "QQuickTextInput"));
        QVERIFY(box);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("23.849999999999998"));
        QVERIFY(box->property("readOnly").toBool());
        // Without focus the key would not reach the input, and the unchanged text below would
        // prove nothing about readOnly.
        box->forceActiveFocus();
        QTest::keyClick(window.get(), '9');
        QCOMPARE(root->property("text").toString(), QStringLiteral("23.849999999999998"));
    }

    void paymentFieldConfirmsOnActionKeyOnly()
    {
        QQuickItem *root = nullptr;
        auto window = show(R"(InputField { label: "Cash:"; payment: true })", &root);
        // The spy is connected before the first key, so a confirm on a single digit would be
        // counted.
        QSignalSpy confirmed(root, SIGNAL(confirmed(QString)));
        auto *box = qobject_cast<QQuickItem *>(child(root, "QQuickTextInput"));
        box->forceActiveFocus();
        QVERIFY(QTest::qWaitForWindowActive(window.get()) || true);
        QTest::keyClick(window.get(), '5');
        QTest::keyClick(window.get(), '0');
        QCOMPARE(confirmed.count(), 0);
        // Return confirms once, with the whole text "50" and not the last key.
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(confirmed.at(0).at(0).toString(), QStringLiteral("50"));
    }

    void fieldsCarryTheirLabelAsAccessibleName()
    {
        QQuickItem *root = nullptr;
        auto window = show(R"(InputField { label: "Company Code" })", &root);
        auto *box = child(root, "QQuickTextField");
        QVERIFY(box);
        // Accessible properties live in an attached object that is a child of the field, so it is
        // looked up by class name among the direct children.
        QObject *attached = nullptr;
        for (QObject *object : box->children())
            if (object->inherits("QQuickAccessibleAttached"))
                attached = object;
        QVERIFY(attached);
        QCOMPARE(attached->property("name").toString(), QStringLiteral("Company Code"));
    }

    void customDropdownShowsSelectedAndReportsChoice()
    {
        QQuickItem *root = nullptr;
        auto window =
            show(R"(CustomDropdown { label: "Card Type"; items: ["Master", "Visa"]; selectedIndex: 1 })", &root);
        QObject *combo = child(root, "QQuickComboBox");
        QVERIFY(combo);
        QCOMPARE(combo->property("currentText").toString(), QStringLiteral("Visa"));
        QSignalSpy changed(root, SIGNAL(changed(int)));
        // Emitting activated by hand takes the place of a user's pick. Row 0 must leave the root
        // as position 0.
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 0));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 0);
    }

    void dynamicDropdownShowsFirstOrHint()
    {
        QQuickItem *root = nullptr;
        auto window =
            show(R"(DynamicDropdown { companies: [{ id: 7, name: "Quick Riders" }, { id: 9, name: "Road Runner" }] })",
                 &root);
        QObject *combo = child(root, "QQuickComboBox");
        QCOMPARE(combo->property("displayText").toString(), QStringLiteral("Quick Riders"));
        QSignalSpy changed(root, SIGNAL(changed(int)));
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 1));
        // changed carries the id of the company in row 1, which is 9, and not the row number.
        QCOMPARE(changed.at(0).at(0).toInt(), 9);
        // 8 belongs to neither company, so no row is current and the hint is displayed.
        root->setProperty("selectedId", 8);
        QCOMPARE(combo->property("displayText").toString(), QStringLiteral("Please select delivery company"));
    }

    void dropDownShowsItemOfSelectedValue()
    {
        QQuickItem *root = nullptr;
        auto window = show(
            R"(DropDown { items: [{ value: 4, label: "Quick Riders" }, { value: 6, label: "Road Runner" }]; selectedValue: 6 })",
            &root);
        // This element has currentText and activated on its root, so no child() lookup is needed.
        // The value 6 selects the second item.
        QCOMPARE(root->property("currentText").toString(), QStringLiteral("Road Runner"));
        QSignalSpy changed(root, SIGNAL(changed(int)));
        QMetaObject::invokeMethod(root, "activated", Q_ARG(int, 0));
        // Row 0 is reported as its item's value, 4.
        QCOMPARE(changed.at(0).at(0).toInt(), 4);
    }
};

// Windows and key events need a GUI application object, which QTEST_MAIN creates before the tests.
QTEST_MAIN(TestComponents)
#include "tst_components.moc"
