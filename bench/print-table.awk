# Prints the summary table from the records of the bench programs (see
# common/ResultRows.h), as Markdown: figure | Tarvelo | peer | ratio, then the
# goals and notes. The machine line comes from a record "machine <text>", the
# date and commit of the run from "run <text>".
BEGIN { FS = "\t"; rows = 0; goals = 0; notes = 0 }
$1 == "machine" { machine = $2 }
$1 == "run" { when = $2 }
$1 == "row" {
    rows++
    figure[rows] = $2
    tool[rows] = sprintf("%." $4 "f %s", $5, $3)
    if ($6 == "-") { peer[rows] = "-"; ratio[rows] = "-" }
    else {
        peer[rows] = sprintf("%." $4 "f %s", $6, $3)
        ratio[rows] = ($6 + 0 == 0) ? "-" : sprintf("%.2f", $5 / $6)
    }
}
$1 == "goal" { goals++; goal[goals] = sprintf("- %s: **%s** (%s)", $2, $3, $4) }
$1 == "note" { notes++; note[notes] = "- " $2 }
END {
    if (when != "") print "Run: " when "\n"
    if (machine != "") print "Machine: " machine "\n"
    print "| figure | Tarvelo | peer | ratio |"
    print "|---|---:|---:|---:|"
    for (i = 1; i <= rows; i++)
        printf "| %s | %s | %s | %s |\n", figure[i], tool[i], peer[i], ratio[i]
    if (goals) {
        print "\nGoals:"
        for (i = 1; i <= goals; i++) print goal[i]
    }
    if (notes) {
        print "\nNotes:"
        for (i = 1; i <= notes; i++) print note[i]
    }
}
