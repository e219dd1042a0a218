// The shortest start a process of this compiler can have: the yardstick the
// command line's start-up is measured against (scripts/bench.sh startup).
int main() {
    return 0;
}
