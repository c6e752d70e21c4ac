#pragma once

#include "core/channels/channelevent.h"
#include "core/channels/delivery.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <optional>

namespace orvedale {

// A command line split into words as a shell would: blanks part words, '...' keeps everything,
// "..." keeps everything but a backslash before " \ $ ` or a line break, and a backslash
// outside quotes keeps the next character. Nothing is expanded and no shell runs it. None for
// an unclosed quote; an empty list when there is no program.
std::optional<QStringList> commandWords(const QString& commandLine);

// What the command is told, beside the system's environment: page text reaches it here, in the
// file and on its standard input, never in its arguments.
QProcessEnvironment commandEnvironment(const ChannelEvent& event, const QString& jsonFile);

// Runs the command and waits for it (off the UI thread): the event's JSON on its standard input
// and in a file of the owner's alone, removed when it ends. Past `limit`, or once `stop` is set,
// the command and every process it started are ended. A status other than 0 is a failed
// delivery.
Delivery runCommand(const QStringList& words, const ChannelEvent& event,
                    std::chrono::milliseconds limit = std::chrono::seconds(30),
                    const StopFlag* stop = nullptr);

} // namespace orvedale
