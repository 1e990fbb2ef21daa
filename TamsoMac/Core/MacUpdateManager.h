#pragma once

#include <QObject>

// Stands in for the self-update client until it is built: start() does nothing yet.
class MacUpdateManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacUpdateManager)

public:
    MacUpdateManager();
    static MacUpdateManager *shared();

    // Sets up and starts the update client.
    void start();
};
