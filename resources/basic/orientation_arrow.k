# orientation arrow: a flat arrow along +y, 15 units long (1.5 once drawn)
-1 -7.5 0
1 -7.5 0
1 2.5 0
-1 2.5 0
# head
-3 2.5 0
3 2.5 0
0 7.5 0
