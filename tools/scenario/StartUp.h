#pragma once

class FrmMain;

// The window's whole start-up, run to its end as a test, the scenario runner or the bench needs
// it: Form_Load, then the event loop until start-up is over or the program has ended.
namespace StartUp {

void run(FrmMain& window);

} // namespace StartUp
