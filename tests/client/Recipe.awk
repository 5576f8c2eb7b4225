# Prints the file FILE of the README's recipe: the indented block after the
# line "`FILE`:", without its indentation.
$0 == "`" file "`:" { on = 1; next }
on && /^    / { printf "%s", blank; blank = ""; print substr($0, 5); started = 1; next }
on && /^[ \t]*$/ { if (started) blank = blank "\n"; next }
on { exit }
