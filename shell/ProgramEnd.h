#pragma once

// Thrown to end the program at once after one of the fatal start-up
// messages; every catch-all on the way rethrows it. Before the event loop
// runs main() catches it; inside the loop the event handler it reaches
// catches it at its own boundary (Protegido) and leaves every event loop
// with its code. Once thrown, every later connection attempt of the main
// data module throws it again without a message.
struct ProgramEnd {
    int code = 1;
};
