/* The floor a terminal sign cannot go below: wake from a 20 ms poll and
   write 160 bytes, for ever.  The whole-process benchmark runs it beside
   ravik, in the same kind of pane, and gives ravik's figures as ratios to it. */
#include <poll.h>
#include <string.h>
#include <unistd.h>

int main(void)
{
    char line[160];
    memset(line, ' ', sizeof line);
    for (;;) {
        poll(NULL, 0, 20);
        if (write(STDOUT_FILENO, line, sizeof line) < 0) {
            return 1;
        }
    }
}
