// The host's requests to end (SIGINT, SIGTERM, SIGHUP), caught while a front
// end holds the terminal or the display, and handed to the program's own quit
// path at the front end's next wait.
#pragma once

namespace pc {

void CatchQuitSignals();
void ReleaseQuitSignals();
// The signal that came since the last call, or 0.
int TakeQuitSignal();
// For a front end that finds its terminal gone.
void NoteQuitSignal(int signal);
// Hands a signal that came to the program: SIGINT as Ctrl-C, the others to
// its quit path. Called where the front end waits; a front end that took the
// signal earlier (to end a pause) hands it in.
void DeliverQuitSignal();
void DeliverQuitSignal(int signal);

}  // namespace pc
