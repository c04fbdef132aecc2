# Draws levels-10+0.1.png from levels-10+0.1.dat: cd to this folder and run gnuplot levels-10+0.1.gp
set terminal pngcairo noenhanced size 900,600
set output 'levels-10+0.1.png'
set title 'Skill Level against Stockfish UCI_Elo, 10+0.1'
set xlabel 'Skill Level'
set ylabel 'Elo (Stockfish UCI_Elo scale)'
set xrange [11:20]
set yrange [1433:2142]
set xtics (12, 13, 14, 15, 16, 17, 18, 19)
set grid ytics lc rgb '#dddddd'
set ytics nomirror
set key top left box opaque
set link y2
set y2label 'Stockfish UCI_Elo played'
set y2tics ('1500' 1500, '1550' 1550, '1600' 1600, '1700' 1700, '1750' 1750, '1850' 1850)
set arrow from graph 0, first 1500 to graph 1, first 1500 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1550 to graph 1, first 1550 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1600 to graph 1, first 1600 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1700 to graph 1, first 1700 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1750 to graph 1, first 1750 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1850 to graph 1, first 1850 nohead dt 2 lc rgb '#808080'
plot 'levels-10+0.1.dat' index 0 using 1:2:3:4 with yerrorbars pt 7 ps 1.2 lc rgb '#1f5fa8' title 'measured Elo, 95% interval', \
     'levels-10+0.1.dat' index 0 using 1:2 with lines lc rgb '#1f5fa8' notitle
