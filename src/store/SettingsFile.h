#pragma once

#include "DiaryFolder.h"
#include "StoreResult.h"

// "設定.txt": the help tour flag. Any value other than 0 is on.
class SettingsFile
{
public:
    explicit SettingsFile(const DiaryFolder& folder);

    ReadResult<int> readHelpTour() const;
    WriteStatus writeHelpTour(int helpTourOn) const;

private:
    DiaryFolder m_folder;
};
