#pragma once

#include "core/runtimeerror.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace orvedale::testing {

inline QString s(const char* text) {
    return QString::fromUtf8(text);
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The description of the run-time error that `action` raises, or "(no error)".
template <class Action> QString runtimeErrorOf(Action&& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error.description();
    }
    return QStringLiteral("(no error)");
}

} // namespace orvedale::testing
