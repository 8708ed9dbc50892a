#!/bin/bash
# The ProComp page sends the user to a file "in the Quorvane resource
# directory": the file it names is there, in the folder that `version`
# reports as the Resource Directory, and it is well-formed HTML.
set -u
program=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export QUORVANE_HOME=$resources HOME=$work
unset QUORVANE_PATH XDG_DATA_HOME

# The name as the page prints it, read from the program itself.
name=$(grep -a -o "See the file \`[^']*' in the Quorvane resource directory" "$program" | head -1 |
       sed "s/^See the file \`\([^']*\)'.*/\1/")
[ -n "$name" ] || { echo "the page's message was not found in the program"; exit 1; }
folder=$(echo version | "$program" -nographics 2>/dev/null |
         sed -n 's/^.*Quorvane Resource Directory: \(.*\)  (Distribution.*$/\1/p')
[ -n "$folder" ] || { echo "\`version' named no Resource Directory"; exit 1; }
[ -f "$folder/$name" ] || { echo "$folder/$name is missing"; exit 1; }
if command -v xmllint >/dev/null; then
  xmllint --html --noout "$folder/$name" 2>errors.txt
  [ -s errors.txt ] && { cat errors.txt; exit 1; }
fi
# It describes the commands that the page's controls stand for.
for word in 'PCmap CHANNEL TARGET GAIN OFFSET' 'PCcom enable' 'PCcom disable' 'PCcom channels'; do
  grep -q "$word" "$folder/$name" || { echo "$name does not mention $word"; exit 1; }
done
echo "passed: $folder/$name"
