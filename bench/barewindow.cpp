// A bare window of the same widgets as the main window, linked with Qt Widgets alone: the
// floor the main window's start-up is measured against. It builds the tree that
// `orvedale_window_bench` describes (one widget a line: parent index, class, geometry, text),
// shows it and prints the milliseconds from main to its first paint.
// Usage: orvedale_barewindow TREE_FILE
#include "bench/firstpaint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

QWidget* makeWidget(const QByteArray& kind, const QString& text, QWidget* parent) {
    if (kind == "QGroupBox") {
        return new QGroupBox(text, parent);
    }
    if (kind == "QPushButton") {
        return new QPushButton(text, parent);
    }
    if (kind == "QCheckBox") {
        return new QCheckBox(text, parent);
    }
    if (kind == "QRadioButton") {
        return new QRadioButton(text, parent);
    }
    if (kind == "QLabel") {
        return new QLabel(text, parent);
    }
    if (kind == "QLineEdit") {
        return new QLineEdit(text, parent);
    }
    if (kind == "QPlainTextEdit") {
        return new QPlainTextEdit(text, parent);
    }
    if (kind == "QListView") {
        return new QListView(parent);
    }
    if (kind == "QComboBox") {
        return new QComboBox(parent);
    }
    return new QWidget(parent);
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QFile tree(QString::fromLocal8Bit(argv[argc - 1]));
    if (argc != 2 || !tree.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: orvedale_barewindow TREE_FILE\n");
        return 2;
    }
    std::vector<QWidget*> widgets;
    for (const QByteArray& line : tree.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 7) {
            continue;
        }
        const int parent = fields[0].toInt();
        QWidget* widget = makeWidget(fields[1], QString::fromUtf8(fields.value(6)),
                                     parent >= 0 ? widgets.at(size_t(parent)) : nullptr);
        widget->setGeometry(fields[2].toInt(), fields[3].toInt(), fields[4].toInt(),
                            fields[5].toInt());
        widget->setVisible(fields.value(7) != "hidden");
        widgets.push_back(widget);
    }
    if (widgets.empty()) {
        return 1;
    }
    orvedale::bench::FirstPaint firstPaint;
    widgets.front()->installEventFilter(&firstPaint);
    widgets.front()->show();
    if (!QTest::qWaitFor([&firstPaint] { return firstPaint.painted; })) {
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(sinceMain.elapsed()));
    return 0;
}
